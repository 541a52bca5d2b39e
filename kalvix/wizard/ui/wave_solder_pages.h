// The wave-solder wizard's own pages: run or download, wave type and
// pallet, the probes used, and where the key probes go on the pallet.
#pragma once

#include "kalvix/wizard/ui/wizard_dlg_base.h"

#include <QRect>

#include <memory>

class CBulletPointList;
class CDigitalLedStatic;
class CProbeButton;
class CProbeButtonBank;
class CProbeProfile;
class CWaveSolderWizardDlg;
class QLineEdit;
class QPainter;
class QRadioButton;

inline constexpr UINT IDD_WAVE_RUN_OR_DOWNLOAD = 3059;
inline constexpr UINT IDD_WAVE_SELECT_TYPE = 3233;
inline constexpr UINT IDD_WAVE_SELECT_PROBES = 3234;
inline constexpr UINT IDD_WAVE_POSITION_PROBES = 3060;
inline constexpr int IDC_WAVE_RUN = 4727;
inline constexpr int IDC_WAVE_DOWNLOAD = 4728;
inline constexpr int IDC_WAVE_TYPE3 = 2735;
inline constexpr int IDC_WAVE_TYPE5 = 2736;
inline constexpr int IDC_WAVE_PALLET_OTHER = 2737;
inline constexpr int IDC_WAVE_PALLET1 = 2738;
inline constexpr int IDC_WAVE_PROBE_PLACEHOLDER = 1453;
inline constexpr int IDC_WAVE_PROBE_BANK = 3;
inline constexpr int IDC_WAVE_PROBE_SUMMARY = 1383;
inline constexpr int IDC_WAVE_RECORDING_TIME = 2982;
inline constexpr int IDC_WAVE_RECORDING_UNIT = 2983;
inline constexpr int IDC_WAVE_KEY_PROBE_TEXT = 2985;
inline constexpr int IDC_WAVE_THIRD_PROBE_TEXT = 2986;
inline constexpr int IDC_WAVE_LENGTH_UNIT = 4704;
inline constexpr int IDC_WAVE_INTERVAL_TEXT = 5129;
inline constexpr int IDC_WAVE_PROBE_DISTANCE = 5131;
inline constexpr int IDC_WAVE_PICTURE_AREA = 4979;
inline constexpr int IDC_WAVE_PALLET_AREA = 4733;
inline constexpr int IDC_WAVE_BULLET_FIRST = 5632;
inline constexpr int IDC_WAVE_BULLET_SECOND = 4740;
inline constexpr int IDC_WAVE_BULLET_LAST = 1332;
// The five bullet statics of the positioning page (hidden; the bullet list
// draws its own) and the picture above the instructions.
inline constexpr int IDC_WAVE_BULLET_STATIC_FIRST = 4735;
inline constexpr int IDC_WAVE_BULLET_STATIC_LAST = 4739;
inline constexpr int IDC_WAVE_POSITION_PICTURE = 4734;
inline constexpr UINT IDB_WAVE_POSITION_PROBES = 3059;
inline constexpr int kWaveBulletListId = 10000;
inline constexpr int kWaveProbeButtonId = 10000;
inline constexpr UINT IDS_WAVE_RUN_TITLE = 171;
inline constexpr UINT IDS_WAVE_POSITION_TITLE = 234;
inline constexpr UINT IDS_WAVE_PROBE_PREFIX = 433;
inline constexpr UINT IDS_WAVE_PROBE_SUMMARY = 307;
inline constexpr UINT IDS_WAVE_RECORDING_UNIT = 1099;
inline constexpr UINT IDS_WAVE_PROBES_TITLE = 5130;
inline constexpr UINT IDS_WAVE_TYPE_TITLE = 5131;
inline constexpr UINT IDS_WAVE_KEY_PROBES_FEW = 33652;
inline constexpr UINT IDS_WAVE_KEY_PROBES_MANY = 33697;
inline constexpr UINT IDS_WAVE_PLACE_KEY_PROBES = 2016;
inline constexpr UINT IDS_WAVE_PLACE_THIRD_PROBE = 2017;
inline constexpr UINT IDS_WAVE_PALLET1_TEXT = 2018;
inline constexpr UINT IDS_WAVE_PALLET_OTHER_TEXT = 2019;
inline constexpr UINT IDS_WAVE_KEY_PROBE_PLACE = 1397;
// The pallet pictures of the wave-type page.
inline constexpr UINT kWavePalletBitmap0 = 3307;
inline constexpr UINT kWavePalletBitmap1 = 3314;
inline constexpr UINT kWavePalletBitmapMany = 3315;
// The pallet pictures of the position page.
inline constexpr UINT kWavePositionBitmap1 = 3306;
inline constexpr UINT kWavePositionBitmapOther = 3310;
inline constexpr UINT kWavePositionBitmapMany = 3312;

// Draws the pallet picture with the given id into the area, on the button
// face, keeping the picture's proportions: a pallet seen from above with its
// probe points, the key probes ringed. The pictures are drawn in code.
void DrawWavePalletPicture(QPainter& painter, const QRect& area, UINT pictureId);
// The probe distance the position page accepts, in millimetres.
inline constexpr double kWaveMinProbeDistance = 100.0;
inline constexpr double kWaveMaxProbeDistance = 2000.0;

// The base of the four pages: Finish hidden, a title and help by template.
class CWaveSolderPage : public CWizardDlgBase
{
    Q_OBJECT

public:
    CWaveSolderPage(UINT templateId, UINT titleId, CWaveSolderWizardDlg* wizard);
    CString GetPageTitle() override;
    int HideFinish() override { return 1; }
    int OnHelp() override;

protected:
    CWaveSolderWizardDlg* m_pWave;

private:
    UINT m_nTitleId;
};

class CWaveSolderWizardRunOrDownloadDlg : public CWaveSolderPage
{
    Q_OBJECT

public:
    explicit CWaveSolderWizardRunOrDownloadDlg(CWaveSolderWizardDlg* wizard);
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;

protected:
    BOOL OnInitDialog() override;
};

class CWaveSolderWizardSelectTypeDlg : public CWaveSolderPage
{
    Q_OBJECT

public:
    explicit CWaveSolderWizardSelectTypeDlg(CWaveSolderWizardDlg* wizard);
    int GetNextChoice() override;
    void OnActivatePage(BOOL activate, BOOL forward) override;
    void UpdateControls();
    // The pallet picture shown now; 0 for none.
    UINT GetPalletBitmapId() const;

    int m_nDefaultProbes = 6;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect m_rcPicture;
};

class CWaveSolderWizardSelectProbesDlg : public CWaveSolderPage
{
    Q_OBJECT

public:
    explicit CWaveSolderWizardSelectProbesDlg(CWaveSolderWizardDlg* wizard);
    ~CWaveSolderWizardSelectProbesDlg() override;
    int GetNextChoice() override { return 0; }
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // The bank of the last showing (null before); its buttons in probe order.
    CProbeButtonBank* GetBank() const { return m_pBank; }
    // The recording-time display (control 2982).
    CDigitalLedStatic* GetDisplay() const { return m_pDisplay; }
    // The side of each probe button of the last showing.
    int m_nButtonSize = 0;
    int m_nLastLoggerType = -1;
    int m_nProbeCount = 0;
    int m_nTemperatureProbeCount = 0;
    // The longest recording the logger allows with these probes (ms).
    long long m_nRecordingTime = 0;

protected:
    BOOL OnInitDialog() override;

private:
    void BuildButtons();
    void ShowRecordingTime();

    std::unique_ptr<CProbeProfile> m_pProfile;

    CProbeButtonBank* m_pBank = nullptr;
    CDigitalLedStatic* m_pDisplay = nullptr;
    CString m_strIntervalTemplate;
};

class CWaveSolderWizardPositionProbesDlg : public CWaveSolderPage
{
    Q_OBJECT

public:
    explicit CWaveSolderWizardPositionProbesDlg(CWaveSolderWizardDlg* wizard);
    int GetNextChoice() override { return 0; }
    int HideBack() override { return 1; }
    void OnActivatePage(BOOL activate, BOOL forward) override;

    // 1-based key probes of the last showing.
    int m_nKeyProbes[3] = {1, 1, 1};
    CString GetKeyProbeSentence() const { return m_strKeySentence; }
    // Created on the first showing going forward.
    CBulletPointList* GetBulletList() const { return m_pBullets; }
    // The pallet picture of the first showing; 0 before.
    UINT GetPalletPictureId() const { return m_nPicture; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void CreateBulletList(const CString& sentence);
    void ShowKeyProbeTexts(bool pallet1);

    CBulletPointList* m_pBullets = nullptr;
    UINT m_nPicture = 0;
    QRect m_rcPicture;
    bool m_bShown = false;
    double m_dDistance = 0.0;   // mm
    CString m_strKeySentence;
};
